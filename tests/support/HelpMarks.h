#pragma once

#include <QMap>
#include <QString>

// The "(default)" marks of a plan command's help screen, either program's: each option's name (its
// first one, "-t" of "-t, --transfer-acceleration") and the word the mark follows ("true" of
// "true (default)", "errorOnly" of "\"errorOnly\" (default)"). An option's description may wrap
// onto lines of its own; they are joined to it first.
QMap<QString, QString> helpDefaults(const QString& help);
