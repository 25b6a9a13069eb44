// Entry point of the application library; the host loads this library and calls in here.
