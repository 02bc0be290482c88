#pragma once

#include <QByteArray>

namespace KOR::Cloud::Info::GoogleStorage {

// The OAuth client of the installed application, as the product configuration names it
// ("GoogleClientId" of config/zunData.conf): the client the authorisation address asks a code
// for is the one the refresh of the token then names, since a code is only good for the client
// it was issued to. Empty when the configuration names none.
QByteArray ClientID();

} // namespace KOR::Cloud::Info::GoogleStorage
