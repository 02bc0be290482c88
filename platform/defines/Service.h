#pragma once

namespace ZUN::Service {

// Prepares the process environment before anything else reads it: a private umask (077) and
// the state folder (AppPath::problem() says when it cannot be used).
void init_environment();
// Applies the stored proxy record (config/proxy.json) to the process's network access.
void init_proxy();

} // namespace ZUN::Service
