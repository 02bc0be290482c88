#pragma once

#include <QString>

// Points the platform at a private temporary state folder for the rest of this test process, and
// installs the embedded service behind the communication manager as the programs do at start-up.
// Call it before anything reads a platform path (first thing in initTestCase()).
QString useTemporaryHome();
