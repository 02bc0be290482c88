// Archives from outside (a feedback or update download): unpacking writes nothing outside the
// target folder, whatever the entries' names say.
#include "FuzzSupport.h"

#include "common/zip/Extractor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
QString g_sandbox;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const QString home = Fuzz::prepare(argc, argv);
    g_sandbox = QFileInfo(home).absolutePath() + QStringLiteral("/sandbox");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QDir(g_sandbox).removeRecursively();
    const QString target = g_sandbox + QStringLiteral("/out/target");
    QDir().mkpath(target);
    const QString archive = g_sandbox + QStringLiteral("/archive.zip");
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly) || file.write(Fuzz::bytes(data, size)) != qint64(size))
        Fuzz::fail("cannot write the archive");
    file.close();

    QMiniZip::Extractor(archive, target, QString()).extract();

    // Only the archive and what lies below the target may exist in the sandbox.
    QDirIterator it(g_sandbox, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == archive || path == g_sandbox + QStringLiteral("/out") || path == target ||
            path.startsWith(target + QLatin1Char('/')))
            continue;
        Fuzz::fail("the extractor wrote outside its folder", path.toUtf8());
    }
    return 0;
}
