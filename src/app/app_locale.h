#pragma once
#include <QLocale>

// The one language and country the application speaks: English (United States), so dates,
// calendars and numbers read the same on every machine.
inline QLocale appLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

// Makes it every widget's locale; called before the first widget is made.
inline void applyAppLocale() { QLocale::setDefault(appLocale()); }
