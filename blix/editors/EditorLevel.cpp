#include "EditorLevel.h"

namespace blix {

EditorLevel& Editor_Level()
{
    static EditorLevel level;
    return level;
}

} // namespace blix
