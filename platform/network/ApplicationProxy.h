#pragma once

namespace ZUN::Service {

// Applies the stored proxy record (config/proxy.json) to the process's network access; a password
// that the record keeps encrypted is decrypted for it.
void init_proxy();

} // namespace ZUN::Service
