/*
 * Function-local statics create each accessor pair on its first call and keep it for the rest of
 * the program.
 */
#include "LightAccessors.h"

namespace blix {

Light_Accessors& Player_Light(int player)
{
    static Light_Accessors first, second;
    return player == 1 ? second : first;
}

Light_Accessors& Editor_Light()
{
    static Light_Accessors editor;
    return editor;
}

} // namespace blix
