// XScreenSaver keeps a module's settings itself, as the options of the command it runs.
#include "SettingsStore.h"

TSettings LoadSettings() { return DefaultSettings(); }
