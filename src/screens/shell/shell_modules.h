#pragma once
#include <functional>

class AppStore;
class QWidget;

// The module view of a navigation index, made anew whenever the index changes. Modules that are
// not part of this build show a plain "not available yet" page.
QWidget* createModuleView(int navIndex, AppStore& store, QWidget* parent);
