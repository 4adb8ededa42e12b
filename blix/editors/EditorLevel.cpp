/*
 * Keeps the editors' single level record and hands out left-out load notices.
 */
#include "EditorLevel.h"

#include "LightEditor.h"
#include "ObjectEditor.h"
#include "RecordFile.h"

#include <utility>

namespace blix {

EditorLevel& Editor_Level()
{
    static EditorLevel level;
    return level;
}

void Show_Left_Out_Notices()
{
    // std::exchange empties the shared list while reading it, so each notice is shown once; any
    // naming a .light file goes to the light editor.
    for (const std::string& notice : std::exchange(record_file::Left_Out_Notices(), {})) {
        if (notice.find(".light") != std::string::npos)
            Light_Editor().show_status(notice);
        else
            Object_Editor().show_status(notice);
    }
}

} // namespace blix
