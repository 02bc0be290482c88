#pragma once

#include <QString>

// Points the platform at a private temporary state folder for the rest of this test process.
// Call it before anything reads a platform path (first thing in initTestCase()).
QString useTemporaryHome();
