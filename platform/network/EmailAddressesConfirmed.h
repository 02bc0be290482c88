#pragma once

#include <QString>

namespace ZUN::SOAP {

// The vendor's e-mail confirmation web service (the "emailConfirmUrl" of config/zunData.conf):
// asked whether notification mails may go to a list of addresses, it sends a confirmation mail
// to addresses it does not know yet. The call is one bounded HTTP request with a JSON body
// {"userName", "emails"}; the service answers {"allowed": bool}.
class EmailAddressesConfirmed {
public:
    static constexpr int TimeoutMs = 15000;

    // True when the service answered and allows the list.
    bool isAllowed(const QString& userName, const QString& emails);
    // The HTTP status of the last call; 0 when no answer came.
    int responseStatus() const { return m_status; }

private:
    int m_status = 0;
};

} // namespace ZUN::SOAP
