#pragma once

#include <QMap>
#include <QString>

// How often each file of a folder was put in place while this lives: an atomic write puts its
// file there once, by a link or a rename, whatever it wrote through.
class PlacedFiles {
public:
    explicit PlacedFiles(const QString& folder);
    ~PlacedFiles();
    PlacedFiles(const PlacedFiles&) = delete;
    PlacedFiles& operator=(const PlacedFiles&) = delete;

    bool watching() const { return m_watching; }
    // Every file put in place so far, with how often.
    QMap<QString, int> placed();

private:
    int m_fd;
    bool m_watching = false;
    QMap<QString, int> m_placed;
};
