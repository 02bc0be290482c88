/*
 * Runs a LocalHttpServer in a thread of its own: run() creates the server there, registers both
 * answers, stores the port and releases m_ready before it enters the event loop. start() waits for
 * that release, so feedUrl() has the real port once start() has returned.
 */
#include "VendorSite.h"

#include "../unit/LocalHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>

VendorSite::VendorSite(const QString& version, int feedStatus, int buildStatus)
    : m_version(version)
    , m_feedStatus(feedStatus)
    , m_buildStatus(buildStatus) {}

VendorSite::~VendorSite() {
    quit();
    wait();
}

void VendorSite::start() {
    QThread::start();
    m_ready.acquire();
}

QString VendorSite::feedUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/feed.json").arg(m_port);
}

void VendorSite::run() {
    LocalHttpServer server;
    const QString build = server.url(QStringLiteral("/zun-build.bin"));
    server.answer(QStringLiteral("/zun-build.bin"), m_buildStatus, QByteArray(BuildSize, 'b'));
    server.answer(QStringLiteral("/feed.json"), m_feedStatus,
                  QJsonDocument(QJsonObject{{"version", m_version}, {"downloadUrl", build}}).toJson());
    m_port = server.port();
    m_ready.release();
    exec();
}
