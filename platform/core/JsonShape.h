#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Platform {

// Makes JSON objects that all have the same keys. An object keeps its keys in order, so each
// member inserted costs a search and a move of those after it, and a text value is copied twice
// on its way in; a copy of an object that already holds every key, whose values are then set in
// the order of the keys, costs a fraction of that, which counts where a list makes one object for
// each of thousands of plans. The copy is of the first object made, so that a text an object
// shares with it (an empty message, a common schedule) is not set again.
class JsonShape {
public:
    // The keys, each once.
    explicit JsonShape(const QStringList& keys);

    const QStringList& keys() const { return m_keys; }
    // The object of the keys, each with the value at its place in `values` (one a key); the same
    // object as inserting each member into an empty one makes.
    QJsonObject make(const QVector<QJsonValue>& values);

private:
    QStringList m_keys;
    // The first object made (until then, one of null values) and its values.
    QJsonObject m_base;
    QVector<QJsonValue> m_baseValues;
    bool m_made = false;
    // For each member of the object, in the order the object holds them, the place of its value.
    QVector<int> m_places;
};

} // namespace Platform
