#pragma once

#include <QString>

// ZUN_TEXT(Name, value) declares a text constant of a vocabulary header and, in the one source file
// that defines ZUN_TEXT_DEFINITIONS before it includes the header, gives the constant its value.
//
// As inline variables the constants were set up by every source file that used them, each with
// its own guarded initialiser: together half a megabyte of code that every start of a program ran
// through and kept in memory. Defined once, they cost one initialiser each. They are initialised
// before every other object of the program with a start-up initialiser (init_priority), so such
// objects may still be made from them; within one header they are initialised in their order.
//
// The tables of such headers are declared `extern` and defined within #ifdef ZUN_TEXT_DEFINITIONS,
// marked ZUN_DEFINED_EARLY to be initialised as early.
#define ZUN_DEFINED_EARLY __attribute__((init_priority(200)))
#ifdef ZUN_TEXT_DEFINITIONS
#define ZUN_TEXT(name, ...)                                                                                  \
    extern const QString name;                                                                               \
    const QString name ZUN_DEFINED_EARLY = __VA_ARGS__
#else
#define ZUN_TEXT(name, ...) extern const QString name
#endif
