/*
 * Opens a shared library when asked and looks up its functions, keeping the first error for the
 * caller. open() must succeed before a lookup can.
 */
#include "platform/core/OnDemandLibrary.h"

namespace Platform {

OnDemandLibrary::OnDemandLibrary(const QString& soname)
    : m_soname(soname) {
    m_library.setFileName(soname);
}

void OnDemandLibrary::bindOwnSymbolsFirst() {
    if (OwnSymbolsFirst)
        m_library.setLoadHints(QLibrary::DeepBindHint);
}

bool OnDemandLibrary::open() {
    if (m_library.isLoaded())
        return true;
    if (m_library.load())
        return true;
    fail(QStringLiteral("The library %1 cannot be loaded: %2").arg(m_soname, m_library.errorString()));
    return false;
}

QFunctionPointer OnDemandLibrary::address(const char* name) {
    // QLibrary::resolve() would load the library by itself; the check leaves loading to open().
    if (!m_library.isLoaded()) {
        fail(QStringLiteral("The library %1 is not loaded").arg(m_soname));
        return nullptr;
    }
    const QFunctionPointer function = m_library.resolve(name);
    if (!function)
        fail(QStringLiteral("The library %1 has no function %2").arg(m_soname, QString::fromLatin1(name)));
    return function;
}

void OnDemandLibrary::fail(const QString& error) {
    // A failed open() makes the lookups after it fail too; its reason is the one kept.
    if (m_error.isEmpty())
        m_error = error;
}

} // namespace Platform
