// The fixed key-name table: "Quarvik_" and the key's name, indexed by scan code.
#include "KeyNames.h"

namespace blix {

namespace {

const char* const kNames[256] = {
    "", // 0x00
    "Quarvik_ESCAPE", // 0x01
    "Quarvik_1", // 0x02
    "Quarvik_2", // 0x03
    "Quarvik_3", // 0x04
    "Quarvik_4", // 0x05
    "Quarvik_5", // 0x06
    "Quarvik_6", // 0x07
    "Quarvik_7", // 0x08
    "Quarvik_8", // 0x09
    "Quarvik_9", // 0x0A
    "Quarvik_0", // 0x0B
    "Quarvik_MINUS", // 0x0C
    "Quarvik_EQUALS", // 0x0D
    "Quarvik_BACK", // 0x0E
    "Quarvik_TAB", // 0x0F
    "Quarvik_Q", // 0x10
    "Quarvik_W", // 0x11
    "Quarvik_E", // 0x12
    "Quarvik_R", // 0x13
    "Quarvik_T", // 0x14
    "Quarvik_Y", // 0x15
    "Quarvik_U", // 0x16
    "Quarvik_I", // 0x17
    "Quarvik_O", // 0x18
    "Quarvik_P", // 0x19
    "Quarvik_LBRACKET", // 0x1A
    "Quarvik_RBRACKET", // 0x1B
    "Quarvik_RETURN", // 0x1C
    "Quarvik_LCONTROL", // 0x1D
    "Quarvik_A", // 0x1E
    "Quarvik_S", // 0x1F
    "Quarvik_D", // 0x20
    "Quarvik_F", // 0x21
    "Quarvik_G", // 0x22
    "Quarvik_H", // 0x23
    "Quarvik_J", // 0x24
    "Quarvik_K", // 0x25
    "Quarvik_L", // 0x26
    "Quarvik_SEMICOLON", // 0x27
    "Quarvik_APOSTROPHE", // 0x28
    "Quarvik_GRAVE", // 0x29
    "Quarvik_LSHIFT", // 0x2A
    "Quarvik_BACKSLASH", // 0x2B
    "Quarvik_Z", // 0x2C
    "Quarvik_X", // 0x2D
    "Quarvik_C", // 0x2E
    "Quarvik_V", // 0x2F
    "Quarvik_B", // 0x30
    "Quarvik_N", // 0x31
    "Quarvik_M", // 0x32
    "Quarvik_COMMA", // 0x33
    "Quarvik_PERIOD", // 0x34
    "Quarvik_SLASH", // 0x35
    "Quarvik_RSHIFT", // 0x36
    "Quarvik_MULTIPLY", // 0x37
    "Quarvik_LMENU", // 0x38
    "Quarvik_SPACE", // 0x39
    "Quarvik_CAPITAL", // 0x3A
    "Quarvik_F1", // 0x3B
    "Quarvik_F2", // 0x3C
    "Quarvik_F3", // 0x3D
    "Quarvik_F4", // 0x3E
    "Quarvik_F5", // 0x3F
    "Quarvik_F6", // 0x40
    "Quarvik_F7", // 0x41
    "Quarvik_F8", // 0x42
    "Quarvik_F9", // 0x43
    "Quarvik_F10", // 0x44
    "Quarvik_NUMLOCK", // 0x45
    "Quarvik_SCROLL", // 0x46
    "Quarvik_NUMPAD7", // 0x47
    "Quarvik_NUMPAD8", // 0x48
    "Quarvik_NUMPAD9", // 0x49
    "Quarvik_SUBTRACT", // 0x4A
    "Quarvik_NUMPAD4", // 0x4B
    "Quarvik_NUMPAD5", // 0x4C
    "Quarvik_NUMPAD6", // 0x4D
    "Quarvik_ADD", // 0x4E
    "Quarvik_NUMPAD1", // 0x4F
    "Quarvik_NUMPAD2", // 0x50
    "Quarvik_NUMPAD3", // 0x51
    "Quarvik_NUMPAD0", // 0x52
    "Quarvik_DECIMAL", // 0x53
    "", // 0x54
    "", // 0x55
    "Quarvik_OEM_102 < > | on UK/Germany keyboards", // 0x56
    "Quarvik_F11", // 0x57
    "Quarvik_F12", // 0x58
    "", // 0x59
    "", // 0x5A
    "", // 0x5B
    "", // 0x5C
    "", // 0x5D
    "", // 0x5E
    "", // 0x5F
    "", // 0x60
    "", // 0x61
    "", // 0x62
    "", // 0x63
    "Quarvik_F13 on (NEC PC98) ", // 0x64
    "Quarvik_F14 on (NEC PC98) ", // 0x65
    "Quarvik_F15 on (NEC PC98) ", // 0x66
    "", // 0x67
    "", // 0x68
    "", // 0x69
    "", // 0x6A
    "", // 0x6B
    "", // 0x6C
    "", // 0x6D
    "", // 0x6E
    "", // 0x6F
    "Quarvik_KANA on (Japanese keyboard)", // 0x70
    "", // 0x71
    "", // 0x72
    "Quarvik_ABNT_C1 / ? on Portugese (Brazilian) keyboards ", // 0x73
    "", // 0x74
    "", // 0x75
    "", // 0x76
    "", // 0x77
    "", // 0x78
    "Quarvik_CONVERT on (Japanese keyboard)", // 0x79
    "", // 0x7A
    "Quarvik_NOCONVERT on (Japanese keyboard)", // 0x7B
    "", // 0x7C
    "Quarvik_YEN on (Japanese keyboard)", // 0x7D
    "Quarvik_ABNT_C2 on Numpad . on Portugese (Brazilian) keyboards ", // 0x7E
    "", // 0x7F
    "", // 0x80
    "", // 0x81
    "", // 0x82
    "", // 0x83
    "", // 0x84
    "", // 0x85
    "", // 0x86
    "", // 0x87
    "", // 0x88
    "", // 0x89
    "", // 0x8A
    "", // 0x8B
    "", // 0x8C
    "Quarvik_NUMPADEQUALS = on numeric keypad (NEC PC98) ", // 0x8D
    "", // 0x8E
    "", // 0x8F
    "Quarvik_PREVTRACK on Previous Track (Quarvik_CIRCUMFLEX on Japanese keyboard) ", // 0x90
    "Quarvik_AT (NEC PC98) ", // 0x91
    "Quarvik_COLON (NEC PC98) ", // 0x92
    "Quarvik_UNDERLINE (NEC PC98) ", // 0x93
    "Quarvik_KANJI on (Japanese keyboard)", // 0x94
    "Quarvik_STOP (NEC PC98) ", // 0x95
    "Quarvik_AX (Japan AX) ", // 0x96
    "Quarvik_UNLABELED (J3100) ", // 0x97
    "", // 0x98
    "Quarvik_NEXTTRACK", // 0x99
    "", // 0x9A
    "", // 0x9B
    "Quarvik_NUMPADENTER", // 0x9C
    "Quarvik_RCONTROL", // 0x9D
    "", // 0x9E
    "", // 0x9F
    "Quarvik_MUTE", // 0xA0
    "Quarvik_CALCULATOR", // 0xA1
    "Quarvik_PLAYPAUSE", // 0xA2
    "", // 0xA3
    "Quarvik_MEDIASTOP", // 0xA4
    "", // 0xA5
    "", // 0xA6
    "", // 0xA7
    "", // 0xA8
    "", // 0xA9
    "", // 0xAA
    "", // 0xAB
    "", // 0xAC
    "", // 0xAD
    "Quarvik_VOLUMEDOWN", // 0xAE
    "", // 0xAF
    "Quarvik_VOLUMEUP", // 0xB0
    "", // 0xB1
    "Quarvik_WEBHOME", // 0xB2
    "Quarvik_NUMPADCOMMA", // 0xB3
    "", // 0xB4
    "Quarvik_DIVIDE", // 0xB5
    "", // 0xB6
    "Quarvik_SYSRQ", // 0xB7
    "Quarvik_RMENU", // 0xB8
    "", // 0xB9
    "", // 0xBA
    "", // 0xBB
    "", // 0xBC
    "", // 0xBD
    "", // 0xBE
    "", // 0xBF
    "", // 0xC0
    "", // 0xC1
    "", // 0xC2
    "", // 0xC3
    "", // 0xC4
    "Quarvik_PAUSE", // 0xC5
    "", // 0xC6
    "Quarvik_HOME", // 0xC7
    "Quarvik_UP", // 0xC8
    "Quarvik_PRIOR", // 0xC9
    "", // 0xCA
    "Quarvik_LEFT", // 0xCB
    "", // 0xCC
    "Quarvik_RIGHT", // 0xCD
    "", // 0xCE
    "Quarvik_END", // 0xCF
    "Quarvik_DOWN", // 0xD0
    "Quarvik_NEXT", // 0xD1
    "Quarvik_INSERT", // 0xD2
    "Quarvik_DELETE", // 0xD3
    "", // 0xD4
    "", // 0xD5
    "", // 0xD6
    "", // 0xD7
    "", // 0xD8
    "", // 0xD9
    "", // 0xDA
    "Quarvik_LWIN", // 0xDB
    "Quarvik_RWIN", // 0xDC
    "Quarvik_APPS", // 0xDD
    "Quarvik_POWER", // 0xDE
    "Quarvik_SLEEP", // 0xDF
    "", // 0xE0
    "", // 0xE1
    "", // 0xE2
    "Quarvik_WAKE", // 0xE3
    "", // 0xE4
    "Quarvik_WEBSEARCH", // 0xE5
    "Quarvik_WEBFAVORITES", // 0xE6
    "Quarvik_WEBREFRESH", // 0xE7
    "Quarvik_WEBSTOP", // 0xE8
    "Quarvik_WEBFORWARD", // 0xE9
    "Quarvik_WEBBACK", // 0xEA
    "Quarvik_MYCOMPUTER", // 0xEB
    "Quarvik_MAIL", // 0xEC
    "Quarvik_MEDIASELECT", // 0xED
    "", // 0xEE
    "", // 0xEF
    "", // 0xF0
    "", // 0xF1
    "", // 0xF2
    "", // 0xF3
    "", // 0xF4
    "", // 0xF5
    "", // 0xF6
    "", // 0xF7
    "", // 0xF8
    "", // 0xF9
    "", // 0xFA
    "", // 0xFB
    "", // 0xFC
    "", // 0xFD
    "", // 0xFE
    "", // 0xFF
};

} // namespace

const char* Key_Name(int scan_code)
{
    if (scan_code < 0 || scan_code > 255)
        return "";
    return kNames[scan_code];
}

} // namespace blix
