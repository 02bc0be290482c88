#include "ReportIssueAnswers.h"

#include <QRegularExpression>

QByteArray soapAnswer(bool success, int caseId) {
    return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:r=\"urn:zun:support:report-issue\"><s:Body><r:SubmitNotRegistered5Response><r:success>" +
           QByteArray(success ? "true" : "false") + "</r:success><r:caseId>" + QByteArray::number(caseId) +
           "</r:caseId></r:SubmitNotRegistered5Response></s:Body></s:Envelope>";
}

QString elementText(const QByteArray& xml, const QString& name) {
    const QRegularExpression element(QStringLiteral("<ns1:%1>([^<]*)</ns1:%1>").arg(name));
    return element.match(QString::fromUtf8(xml)).captured(1);
}
