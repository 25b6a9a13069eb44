// A library that looks like an application library but exports no entry point.
extern "C" __attribute__((visibility("default"))) int tamberloSomethingElse() { return 0; }
