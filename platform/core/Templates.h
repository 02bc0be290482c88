#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Setters for the classic option parser: each option stores what it got into a variable of the
// command.
namespace SHARED::Templates {

// A flag: the variable becomes true whatever the parser passes.
inline std::function<void(const QString&)> get_func_to_save(bool& flag) {
    return [&flag](const QString&) { flag = true; };
}

// A value: the variable takes the option's value; a repeated option keeps the last one.
inline std::function<void(const QString&)> get_func_to_save(QString& value) {
    return [&value](const QString& given) { value = given; };
}

// A repeatable value: each occurrence is appended.
inline std::function<void(const QString&)> get_func_to_save(QStringList& values) {
    return [&values](const QString& given) { values.append(given); };
}

} // namespace SHARED::Templates
