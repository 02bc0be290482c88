/*
 * Looks up plan XML by key, from a JSON object or from named files. With files, the lookup is a
 * binary search over the keys, and a file is opened only when its text is wanted; nothing read is
 * kept, so asking twice reads twice.
 */
#include "platform/communication/PlansXmlAnswer.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace ZUN::Common::Communication {

PlansXmlAnswer::PlansXmlAnswer(const QJsonObject& plans)
    : m_plans(plans) {}

PlansXmlAnswer::PlansXmlAnswer(QVector<File> files)
    : m_files(std::move(files))
    , m_fromFiles(true) {}

// The files must already be sorted by key, as the constructor does not sort them. With keys a and
// c, a search for b stops at c, finds the keys differ and returns null.
const PlansXmlAnswer::File* PlansXmlAnswer::fileOf(const QString& key) const {
    const auto at =
        std::lower_bound(m_files.cbegin(), m_files.cend(), key,
                         [](const File& file, const QString& wanted) { return file.key < wanted; });
    return at != m_files.cend() && at->key == key ? &*at : nullptr;
}

// Does not touch the disk: a key can be present although its file no longer opens.
bool PlansXmlAnswer::contains(const QString& key) const {
    return m_fromFiles ? fileOf(key) != nullptr : m_plans.contains(key);
}

QString PlansXmlAnswer::xml(const QString& key) const {
    if (!m_fromFiles)
        return m_plans.value(key).toString();
    const File* file = fileOf(key);
    return file ? read(file->path) : QString();
}

QJsonObject PlansXmlAnswer::toJson() const {
    if (!m_fromFiles)
        return m_plans;
    QJsonObject plans;
    for (const File& file : m_files)
        plans.insert(file.key, read(file.path));
    return plans;
}

QString PlansXmlAnswer::textOf(const QByteArray& bytes) {
    const void* zero = std::memchr(bytes.constData(), 0, size_t(bytes.size()));
    // For the five bytes of "ab", a zero and "cd", the zero is at offset 2, so the text is "ab".
    const int size = zero ? int(static_cast<const char*>(zero) - bytes.constData()) : bytes.size();
    return QString::fromUtf8(bytes.constData(), size);
}

QString PlansXmlAnswer::read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? textOf(file.readAll()) : QString();
}

} // namespace ZUN::Common::Communication
