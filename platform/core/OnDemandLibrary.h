#pragma once

#include "platform/core/Sanitized.h"

#include <QLibrary>
#include <QString>

namespace Platform {

// Most of what loading a library costs can be looking up each symbol it binds through every library
// of the program, while most are its own (SQLite's table of its own functions, a Qt plugin's).
// Binding them within the library first spares that. The address sanitizer's run-time must see
// every call into the C library and refuses a library loaded so: a sanitized build loads as usual.
inline constexpr bool OwnSymbolsFirst = !AddressSanitized;

// A shared library opened at its first use instead of at every start of the programs, by the
// soname the build was checked against. It is never closed: what the library sets up for itself
// stays valid until the process ends. Users keep a table of its functions, each pointer declared
// with decltype of the library's own declaration so that no signature can drift from the header,
// and fill the table once (in a function-local static, which C++ initialises once and thread-safe).
class OnDemandLibrary {
public:
    explicit OnDemandLibrary(const QString& soname);

    // The library binds its own symbols first (where OwnSymbolsFirst allows it); set before open().
    void bindOwnSymbolsFirst();

    // Opens the library; false when it cannot, with errorString() naming it and saying why.
    bool open();
    // Points `function` at the library's function `name`; false, with `function` null and
    // errorString() naming the library and the function, when the library is not open or has none.
    template <typename Function> bool resolve(const char* name, Function*& function) {
        // The loader hands out every function as void (*)(), the one pointer type that converts to
        // any other without a warning.
        function = reinterpret_cast<Function*>(address(name));
        return function != nullptr;
    }

    QString soname() const { return m_soname; }
    // The first failure, or an empty text while there was none.
    QString errorString() const { return m_error; }

private:
    QFunctionPointer address(const char* name);
    void fail(const QString& error);

    QString m_soname;
    QLibrary m_library;
    QString m_error;
};

} // namespace Platform
