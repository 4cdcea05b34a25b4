/*
 * On the desktop, remarks are ordinary reports and withdrawing does nothing.
 */
#include "system/Diagnostics.h"

namespace framework {

void Withdraw(std::string_view) {}

void Note(std::string_view Message) { Report(Message); }

}  // namespace framework
