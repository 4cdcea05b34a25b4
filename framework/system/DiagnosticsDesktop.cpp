#include "system/Diagnostics.h"

namespace framework {

void Note(std::string_view Message) { Report(Message); }

}  // namespace framework
