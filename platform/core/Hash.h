#pragma once

namespace KOR::Core::Hash {

// Digest algorithms of the core library, by the numbers its callers store.
enum Algorithm { Md5 = 1, Sha1 = 2, Sha256 = 3 };

} // namespace KOR::Core::Hash
