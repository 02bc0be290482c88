#pragma once

#include <QByteArray>
#include <QString>

// What the vendor's report-issue service answers, and how tests read the request it was sent.
QByteArray soapAnswer(bool success, int caseId);
// The text of the request element <ns1:name>.
QString elementText(const QByteArray& xml, const QString& name);
