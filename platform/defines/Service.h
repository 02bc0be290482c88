#pragma once

namespace ZUN::Service {

// Prepares the process environment before anything else reads it: a private umask (077) and
// the state folder (AppPath::problem() says when it cannot be used).
void init_environment();

} // namespace ZUN::Service
