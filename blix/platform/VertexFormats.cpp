/*
 * Turns an fvf bit set into byte offsets, laying attributes out in a fixed order: position,
 * normal, diffuse, specular, then texture pairs.
 */
#include "VertexFormats.h"

namespace blix {

VertexLayout vertex_layout(std::uint32_t format)
{
    constexpr std::uint32_t known = fvf::kPositionMask | fvf::kNormal | fvf::kDiffuse | fvf::kSpecular |
                                    fvf::kTexCountMask;
    VertexLayout layout;
    const std::uint32_t position = format & fvf::kPositionMask;
    const std::uint32_t tex_count = (format & fvf::kTexCountMask) >> 8;
    // An unknown bit, a position other than kXyz or kXyzRhw, or more than two texture pairs
    // returns the default layout, whose stride 0 marks the format undrawable.
    if ((format & ~known) != 0 || (position != fvf::kXyz && position != fvf::kXyzRhw) || tex_count > 2)
        return {};
    int offset = 0;
    layout.position = 0;
    layout.pretransformed = position == fvf::kXyzRhw;
    offset += layout.pretransformed ? 16 : 12;
    if (format & fvf::kNormal) {
        layout.normal = offset;
        offset += 12;
    }
    if (format & fvf::kDiffuse) {
        layout.diffuse = offset;
        offset += 4;
    }
    if (format & fvf::kSpecular) {
        layout.specular = offset;
        offset += 4;
    }
    layout.texcoord_count = static_cast<int>(tex_count);
    for (std::uint32_t i = 0; i < tex_count; ++i) {
        layout.texcoord[i] = offset;
        offset += 8;
    }
    // For kScreenVertexFormat: 16 position + 4 diffuse + 4 specular + 8 texture = 32, matching
    // sizeof(ScreenVertex).
    layout.stride = static_cast<std::uint32_t>(offset);
    return layout;
}

} // namespace blix
