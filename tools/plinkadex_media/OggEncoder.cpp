/*
 * Encodes a stereo float track to Ogg Vorbis in memory at variable-bitrate quality 0.45. The three
 * Vorbis headers are flushed onto their own pages first. Samples then go in 4096 frames at a time,
 * and each block the analyser releases is encoded and paged. A zero-length write marks the end of
 * the stream, the remaining pages are flushed, and all encoder state is freed in reverse order.
 */
#include <vorbis/vorbisenc.h>

#include <cstring>
#include <stdexcept>

#include "Music.h"

namespace plinkmedia {
namespace {

// A page is stored as its header bytes followed by its body bytes.
void append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> encode_ogg(const StereoTrack& track, int sample_rate) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, sample_rate, 0.45f) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("the Vorbis encoder refused 2 channels at " + std::to_string(sample_rate) + " Hz");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "Plinkadex");
  vorbis_comment_add_tag(&vc, "ARTIST", "zeraded");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x504c4e4b);  // a fixed serial keeps the file byte-identical

  std::vector<std::uint8_t> out;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) append(out, page);

  const std::size_t total = track.left.size();
  const std::size_t chunk = 4096;
  bool done = false;
  // The loop ends when an end-of-stream page appears or after the zero-length write has been
  // drained. An empty track goes straight to that write.
  for (std::size_t pos = 0; !done;) {
    const std::size_t n = std::min(chunk, total - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      // Channel 0 takes left and channel 1 takes right; right is read for as many frames as left
      // holds.
      std::memcpy(buffer[0], track.left.data() + pos, n * sizeof(float));
      std::memcpy(buffer[1], track.right.data() + pos, n * sizeof(float));
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          append(out, page);
          if (ogg_page_eos(&page)) done = true;
        }
      }
    }
    if (n == 0) done = true;
  }
  while (ogg_stream_flush(&os, &page) != 0) append(out, page);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace plinkmedia
