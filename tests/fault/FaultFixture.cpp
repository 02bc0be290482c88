/*
 * Builds one state folder by running zunV2 inside its own CliRun, then lets prepare() copy it into
 * each fresh run. The constructor drives everything in a fixed order: the hand-written account and
 * backup set go in before the first command, the running plan is marked once the plans exist, and
 * the ids are gathered last, when the files no longer change. A failing step ends the chain early
 * and leaves its text in m_failure, so failure() has to be looked at before the fixture is used.
 */
#include "FaultFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

namespace {

const QString LocalId = QStringLiteral("{3d4e5f6a-7b8c-4d9e-8f0a-1b2c3d4e5f60}");
// Ties three places together: the Run record written by markRunning, the lock prepare() holds and
// the set of known ids. All of them must use this same value.
const QString RunToken = QStringLiteral("{7a8b9c0d-1e2f-4a3b-8c4d-5e6f7a8b9c0d}");

// GenerationId has to equal the ID of the generation that addRepository wraps around this point,
// and "/data" is the folder the restore plan R1 asks for.
QJsonObject restorePoint() {
    const auto entry = [](const char* path, const char* type) {
        return QJsonObject{{QStringLiteral("Path"), QString::fromLatin1(path)},
                           {QStringLiteral("TypeName"), QString::fromLatin1(type)}};
    };
    return QJsonObject{
        {QStringLiteral("StartDate"), QStringLiteral("2023-03-05T13:07:12.000Z")},
        {QStringLiteral("GenerationId"), QStringLiteral("{5f6a7b8c-9d0e-4f1a-8b2c-3d4e5f6a7b80}")},
        {QStringLiteral("BackupType"), 0},
        {QStringLiteral("Files"), QJsonArray{entry("/data", "Folder"), entry("/data/a.txt", "File")}}};
}

} // namespace

FaultFixture::FaultFixture() {
    const QString store = m_maker.tmp() + QStringLiteral("/store");
    for (const QString& folder : {sources(), store, spareFolder(), m_maker.tmp() + QStringLiteral("/spare")})
        QDir().mkpath(folder);
    m_maker.writeFile(QStringLiteral("../tmp/data/a.txt"), QByteArray("some text\n"));
    m_maker.addAccount(QStringLiteral("Local"), 1, QJsonObject{{QStringLiteral("Path"), store}}, LocalId);
    addRepository();
    // The && chain stops at the first failing step, so m_failure describes that one. The order
    // matters: R1 names the set "Docs set", which addRepository wrote beforehand, and the export
    // is taken while "Photos" exists and the count is 9, before both are changed.
    const bool made =
        step({"account", "add", "filesystem", "-n", "Spare", "-f",
              m_maker.tmp() + QStringLiteral("/spare")}) &&
        step({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", sources(), "-n", "Docs", "-c"}) &&
        step({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", sources(), "-n", "Photos", "-c"}) &&
        step({"plan", "create_backup", "-a", "Local", "-f", "nbf", "-s", sources(), "-n", "Busy", "-c"}) &&
        step({"plan", "create_restore", "-a", "Local", "--bunch", "Docs set", "--latest-version", "-n", "R1",
              "-s", "/data", "-c"}) &&
        step({"config", "set", "threadcount", "-v", "9"}) && step({"config", "export", "-p", exported()}) &&
        step({"plan", "delete", "-n", "Photos", "-c"}) && step({"config", "set", "threadcount", "-v", "5"});
    // Neither the running plan nor the known ids exist after a failed step.
    if (!made)
        return;
    markRunning(QStringLiteral("Busy"));
    collectIds();
}

bool FaultFixture::step(const QStringList& arguments) {
    const CliRun::Result result = m_maker.zunV2(arguments);
    if (result.finished && result.status == 0)
        return true;
    m_failure = QStringLiteral("zunV2 %1 ended with status %2: %3")
                    .arg(arguments.join(QLatin1Char(' ')))
                    .arg(result.status)
                    .arg(QString::fromUtf8(result.out + result.err));
    return false;
}

// In the older form of the state file, which the service moves into its tables when it first opens
// them.
void FaultFixture::addRepository() {
    const QString start = QStringLiteral("2023-03-05T13:07:12.000Z");
    const QJsonObject generation{
        {QStringLiteral("ID"), QStringLiteral("{5f6a7b8c-9d0e-4f1a-8b2c-3d4e5f6a7b80}")},
        {QStringLiteral("FirstRestorePoint"), start},
        {QStringLiteral("LastRestorePoint"), start},
        {QStringLiteral("DeepSync"), 1},
        {QStringLiteral("restorePoints"), QJsonArray{restorePoint()}}};
    const QJsonObject bunch{{QStringLiteral("ID"), QStringLiteral("{4e5f6a7b-8c9d-4e0f-9a1b-2c3d4e5f6a70}")},
                            {QStringLiteral("DisplayName"), QStringLiteral("Docs set")},
                            {QStringLiteral("generations"), QJsonArray{generation}}};
    // The account id is upper-cased for the key, so "{3d4e5f6a-..." becomes "{3D4E5F6A-...". This
    // has to be written before the first zunV2 step.
    m_maker.writeJson(
        QStringLiteral("service/state.json"),
        QJsonObject{
            {QStringLiteral("repositories"),
             QJsonObject{{LocalId.toUpper(), QJsonObject{{QStringLiteral("bunches"), QJsonArray{bunch}}}}}}});
}

// A run that lasts far beyond any test; only a stop ends it.
void FaultFixture::markRunning(const QString& name) {
    QJsonObject state = m_maker.state();
    QJsonObject plans = state.value(QStringLiteral("plans")).toObject();
    // The state keys its plans by id and not by name, so the name is looked up in each plan's own
    // file. Searching for the whole Name element keeps "Busy" from matching a longer name.
    for (auto it = plans.begin(); it != plans.end(); ++it) {
        const QString file = QStringLiteral("plans/") + it.key() + QStringLiteral(".zun");
        if (!m_maker.readFile(file).contains(QStringLiteral("<Name>%1</Name>").arg(name).toUtf8()))
            continue;
        QJsonObject record = it.value().toObject();
        record.insert(QStringLiteral("Status"), 1);
        record.insert(QStringLiteral("Run"), QJsonObject{{QStringLiteral("Token"), RunToken},
                                                         {QStringLiteral("Started"), 1767225600000.0},
                                                         {QStringLiteral("FinishAt"), 4102444800000.0},
                                                         {QStringLiteral("Full"), false}});
        // toObject() returned copies, so the record goes back into the plans, the plans into the
        // state and the state to disk; leaving out one of these loses the change.
        it.value() = record;
    }
    state.insert(QStringLiteral("plans"), plans);
    m_maker.writeJson(QStringLiteral("service/state.json"), state);
}

void FaultFixture::collectIds() {
    const QRegularExpression id(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"),
        QRegularExpression::CaseInsensitiveOption);
    QDirIterator it(m_maker.home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // The path is searched along with the contents because an id may stand only in a file
        // name. Latin-1 turns each byte into one character, so binary files can be searched too.
        const QString text = path + QString::fromLatin1(file.readAll());
        QRegularExpressionMatchIterator found = id.globalMatch(text);
        while (found.hasNext())
            m_knownIds.insert(found.next().captured().toLower());
    }
    // Characters 1 to 36 are the token without its braces, the form in which the pattern captures
    // ids.
    m_knownIds.insert(RunToken.mid(1, 36));
}

void FaultFixture::prepare(CliRun& run) const {
    const QString from = m_maker.home();
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The extra 1 drops the slash after the folder: "<home>/plans/x.zun" gives "plans/x.zun".
        const QString relative = source.mid(from.size() + 1);
        if (relative.startsWith(QLatin1String("logs/")) || relative == QLatin1String("service/journal.jsonl"))
            continue;
        const QString target = run.home() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite, so a file already in the fresh run has to go first.
        QFile::remove(target);
        QFile::copy(source, target);
    }
    // The copied state says "Busy" runs under this token; the held lock backs that up in the new
    // folder.
    run.holdRunLock(RunToken);
}
