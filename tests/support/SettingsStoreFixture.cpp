#include "SettingsStoreFixture.h"

#include "SizeLimit.h"

#include "platform/crypt/CryptNS.h"
#include "platform/defines/AppPath.h"
#include "platform/defines/LogLevel.h"
#include "platform/defines/ProxyDefines.h"
#include "platform/settings/DefaultSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>
#include <vector>

namespace SettingsStoreFixture {

QJsonObject storedFile() {
    QFile file(ZUN::Defines::AppPath::to().defaultSettings());
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString storedText(const QString& key) {
    const QJsonObject object = storedFile();
    return object.contains(key) ? object.value(key).toString() : QStringLiteral("<missing>");
}

void resetStore() {
    const QMap<QString, QString> values = ZUN::DefaultSettings::builtInValues();
    // Only what differs: every write reaches the disk.
    const QJsonObject stored = storedFile();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        ZUN::Property* item = ZUN::DefaultSettings::instance()->items().value(it.key());
        if (item->value() != it.value() || stored.value(it.key()).toString() != it.value())
            item->setValue(it.value());
    }
}

bool storeOldProxy() {
    ZUN::defines::ProxyDefines::ProxySettings old;
    old.enabled = true;
    old.address = QStringLiteral("old.example");
    old.port = 3128;
    old.useAuth = true;
    old.user = QStringLiteral("olduser");
    old.isPasswordEncrypted = true;
    old.password = SHARED::cryptNS::encrypt_local_password(QStringLiteral("oldpass"));
    return ZUN::defines::ProxyDefines::setProxySettings(old);
}

bool storeOldNotification() {
    return ZUN::DefaultSettings::setNotifEmail(QStringLiteral("old@example.com")) &&
           ZUN::DefaultSettings::setNotifUserName(QStringLiteral("old user"));
}

int freePort() {
    static QSet<int> given;
    // Every port already given stays held until a new one comes up.
    std::vector<std::unique_ptr<QTcpServer>> held;
    for (;;) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress::Any, 0))
            return 0;
        const int port = server->serverPort();
        if (!given.contains(port)) {
            given.insert(port);
            return port;
        }
        held.push_back(std::move(server));
    }
}

bool placeWebAccessPorts(QString* line, QStringList* stored) {
    const QString http = QString::number(freePort());
    const QString https = QString::number(freePort());
    const QString free = QString::number(freePort());
    // HTTPS before HTTP, which it contains.
    for (const auto& [token, port] : {std::pair{QStringLiteral("FREE"), free},
                                      {QStringLiteral("HTTPS"), https},
                                      {QStringLiteral("HTTP"), http}}) {
        line->replace(token, port);
        stored->replaceInStrings(token, port);
    }
    return ZUN::DefaultSettings::setWebAccessHttpPort(http) &&
           ZUN::DefaultSettings::setWebAccessHttpsPort(https);
}

void checkStoredTogether(const Command& command, const QMap<QString, QString>& preset, QString line,
                         QString failedOut, QString storedOut, const QMap<QString, QString>& stored,
                         int logLevel) {
    QStringList texts = stored.values();
    QVERIFY(placeWebAccessPorts(&line, &texts));
    const QTemporaryDir logs;
    const QString logPath = QDir::cleanPath(logs.path() + QStringLiteral("/logs"));
    for (QString* text : {&line, &failedOut, &storedOut})
        text->replace(QLatin1String("LOGS"), logPath);
    texts.replaceInStrings(QStringLiteral("LOGS"), logPath);
    const QStringList keys = stored.keys();
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString settingsPath = ZUN::Defines::AppPath::to().defaultSettings();
    const QString productPath = ZUN::Defines::AppPath::to().zunDataConf();
    for (const bool limited : {true, false}) {
        QVERIFY(ZUN::Defines::Log::Level(ZUN::Defines::Log::Level::Low).saveToDefault());
        QVERIFY(ZUN::DefaultSettings::instance()->setValues(preset));
        const QByteArray settingsBefore = contentOf(settingsPath);
        const QByteArray productBefore = contentOf(productPath);
        QVERIFY(productBefore.size() < settingsBefore.size());
        std::optional<SizeLimit> sizeLimit;
        if (limited)
            sizeLimit.emplace(rlim_t(settingsBefore.size()));
        const CommandRun run = command(words);
        sizeLimit.reset();
        if (limited) {
            QCOMPARE(run.out, failedOut);
            QCOMPARE(run.failed, std::optional<bool>(true));
            QCOMPARE(contentOf(settingsPath), settingsBefore);
            QCOMPARE(contentOf(productPath), productBefore);
            continue;
        }
        QCOMPARE(run.out, storedOut);
        QCOMPARE(run.failed, std::optional<bool>(false));
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(storedText(keys.at(i)), texts.at(i));
        QCOMPARE(ZUN::Defines::Log::Level::getFromDefault().level(), logLevel);
    }
}

} // namespace SettingsStoreFixture

RefusedWrites::RefusedWrites(const QString& file)
    : m_lock(file + QStringLiteral(".lock")) {
    QFile::remove(m_lock);
    QDir().mkpath(m_lock);
}

RefusedWrites::~RefusedWrites() {
    QDir(m_lock).removeRecursively();
}
