#pragma once
#include <QString>

// Where the bundle's data folder is, for tests that load fonts or libraries.
QString testDataDir();
