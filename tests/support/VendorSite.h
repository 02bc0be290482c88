#pragma once

#include <QSemaphore>
#include <QString>
#include <QThread>

// The vendor's product feed and a 200 KB build on 127.0.0.1, served from a thread of their own
// while a test waits for a program. The build answers with the given HTTP status.
class VendorSite : public QThread {
public:
    explicit VendorSite(const QString& version, int feedStatus = 200, int buildStatus = 200);
    ~VendorSite() override;

    void start();
    QString feedUrl() const;

    static constexpr int BuildSize = 200 * 1024;

protected:
    void run() override;

private:
    QString m_version;
    int m_feedStatus;
    int m_buildStatus;
    QSemaphore m_ready;
    quint16 m_port = 0;
};
