#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QPair>
#include <QSslConfiguration>
#include <QString>

#include <string>

namespace Platform {

// The engine of the vendor's web-service client: the namespace table of the envelope, the proxy
// and TLS set-up of the call and, after the call, the HTTP status and the bytes received.
struct SoapEngine {
    SoapEngine();

    QList<QPair<QString, QString>> namespaces; // prefix -> namespace, in the order they are declared
    QNetworkProxy proxy;
    QSslConfiguration ssl;
    bool sslReady = false;
    int status = 0;           // HTTP status of the reply; 0 when no reply came
    QByteArray receiveBuffer; // the reply's body
    QString transportError;   // why no reply came, when none did
    // The call was given up at one of its bounds (the service silent or too slow, an answer too
    // large); transportError names which.
    bool bounded = false;
};

} // namespace Platform

// Records of the report-issue operation as the generated client lays them out. Text fields point at
// strings the caller keeps alive for the call.
struct _ns1__SubmitNotRegistered5 {
    std::wstring* productAlias = nullptr;
    std::wstring* buildVersion = nullptr;
    std::wstring* userName = nullptr;
    std::wstring* email = nullptr;
    std::wstring* message = nullptr;
    bool registered = false;
    std::wstring* logArchive = nullptr; // Base64 of the zip archive
    std::wstring* hid = nullptr;        // the machine identifier, encrypted
    std::wstring* comment = nullptr;
    Platform::SoapEngine* soap = nullptr;
};

struct _ns1__SubmitNotRegistered5Response {
    bool success = false;
    int caseId = 0;
    Platform::SoapEngine* soap = nullptr;
};

// Posts the request to the endpoint as a SOAP 1.1 call and waits for the answer. Returns 0 when a
// well-formed answer was read into the response; the engine holds the HTTP status and the body
// whatever the outcome.
int soap_call___ns1__SubmitNotRegistered5(Platform::SoapEngine* soap, const char* endpoint,
                                          const char* action, _ns1__SubmitNotRegistered5* request,
                                          _ns1__SubmitNotRegistered5Response& response);

namespace SHARED::SSL {
// TLS for the engine: the system's authorities and the certificates the user trusted. False when
// this process has no TLS support.
bool init_soap_ssl(Platform::SoapEngine* soap);
} // namespace SHARED::SSL

namespace ZUN::defines {
// The product's proxy for the engine (what ZUN::Service::init_proxy() set up for the process).
void InitSoapProxy(Platform::SoapEngine* soap);
} // namespace ZUN::defines
