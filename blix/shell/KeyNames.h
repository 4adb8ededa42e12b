// Names of the keys by keyboard scan code. 144 codes have a name; the
// others (and codes outside 0..255) give the empty text. Some long names end
// in a space, which is part of the name.
#pragma once

namespace blix {

const char* Key_Name(int scan_code);

} // namespace blix
