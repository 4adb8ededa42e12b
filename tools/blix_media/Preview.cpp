// blix_media_preview MEDIA_FOLDER OUT.png
// Reads a generated media tree back from disk and renders one contact sheet:
// every screen, a top view of each arena with its crates and start cells, the
// character in both skins (idle and running), the models, and every texture.
// Pictures go through our own BMP/DDS readers, meshes through Assimp.
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ImageFiles.h"
#include "Raster.h"
#include "Text.h"

namespace fs = std::filesystem;
using namespace blixmedia;

namespace {

struct Part {
  std::vector<Vertex> tris;
  const Image* texture = nullptr;
  Color tint{1, 1, 1, 1}, emissive{0, 0, 0, 1};
};

class Sheet {
 public:
  explicit Sheet(fs::path media) : media_(std::move(media)), label_("DejaVu Sans", false), title_("DejaVu Sans", true) {}

  Bytes read(const fs::path& rel) const {
    std::ifstream in(media_ / rel, std::ios::binary);
    if (!in) throw std::runtime_error("missing " + (media_ / rel).string());
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  const Image& picture(const std::string& rel) {
    auto it = pictures_.find(rel);
    if (it != pictures_.end()) return it->second;
    Bytes b = read(fs::path(std::u8string(rel.begin(), rel.end())));
    bool dds = rel.size() > 4 && (rel.substr(rel.size() - 4) == ".dds" || rel.substr(rel.size() - 4) == ".DDS");
    DecodeResult r = dds ? decodeDds(b) : decodeBmp(b);
    if (!r.image) throw std::runtime_error(rel + ": " + r.error);
    return pictures_.emplace(rel, std::move(*r.image)).first->second;
  }

  // Every mesh of an X file in the game's own (left-handed) coordinates.
  std::vector<Part> xFile(const std::string& rel) {
    Assimp::Importer importer;
    fs::path path = media_ / rel;
    const aiScene* scene = importer.ReadFile(path.string(), aiProcess_Triangulate | aiProcess_MakeLeftHanded | aiProcess_FlipWindingOrder);
    if (!scene || !scene->mRootNode) throw std::runtime_error("Assimp cannot read " + rel + ": " + importer.GetErrorString());
    std::vector<Part> parts;
    walk(scene, scene->mRootNode, aiMatrix4x4(), parts);
    return parts;
  }

  std::vector<Vertex> md2Frame(const std::string& rel, int frame, std::string& name) {
    Bytes b = read(rel);
    auto u32 = [&](size_t at) {
      if (at + 4 > b.size()) throw std::runtime_error(rel + " is cut short");
      uint32_t v;
      std::memcpy(&v, &b[at], 4);
      return v;
    };
    auto f32 = [&](size_t at) {
      uint32_t v = u32(at);
      float f;
      std::memcpy(&f, &v, 4);
      return f;
    };
    uint32_t skinW = u32(8), skinH = u32(12), frameSize = u32(16), numXyz = u32(24), numSt = u32(28), numTris = u32(32);
    uint32_t numFrames = u32(40), ofsSt = u32(48), ofsTris = u32(52), ofsFrames = u32(56);
    if (static_cast<uint32_t>(frame) >= numFrames) throw std::runtime_error(rel + ": no frame " + std::to_string(frame));
    if (numXyz == 0 || numSt == 0 || numTris == 0 || skinW == 0 || skinH == 0) throw std::runtime_error(rel + ": empty model");
    if (frameSize < 40 + 4ull * numXyz) throw std::runtime_error(rel + ": frame size too small for its vertices");
    size_t fo = ofsFrames + static_cast<size_t>(frame) * frameSize;
    float sc[3] = {f32(fo), f32(fo + 4), f32(fo + 8)}, tr[3] = {f32(fo + 12), f32(fo + 16), f32(fo + 20)};
    u32(fo + 40 + 4 * static_cast<size_t>(numXyz) - 4);
    u32(ofsSt + 4 * static_cast<size_t>(numSt) - 4);
    name.assign(reinterpret_cast<const char*>(&b[fo + 24]), strnlen(reinterpret_cast<const char*>(&b[fo + 24]), 16));
    std::vector<Vertex> out;
    for (uint32_t t = 0; t < numTris; ++t) {
      size_t to = ofsTris + 12 * static_cast<size_t>(t);
      u32(to + 8);
      for (int c = 0; c < 3; ++c) {
        uint16_t vi, ti;
        std::memcpy(&vi, &b[to + 2 * c], 2);
        std::memcpy(&ti, &b[to + 6 + 2 * c], 2);
        if (vi >= numXyz || ti >= numSt) throw std::runtime_error(rel + ": index out of range");
        const uint8_t* v = &b[fo + 40 + 4 * vi];
        int16_t s, tt;
        std::memcpy(&s, &b[ofsSt + 4 * ti], 2);
        std::memcpy(&tt, &b[ofsSt + 4 * ti + 2], 2);
        // File axes are (x, z, y): the third one is up.
        Vec3 p{v[0] * sc[0] + tr[0], v[2] * sc[2] + tr[2], v[1] * sc[1] + tr[1]};
        out.push_back({p, {0, 1, 0}, static_cast<float>(s) / skinW, static_cast<float>(tt) / skinH});
      }
    }
    return out;
  }

  std::vector<Vec3> sceneCrates(const std::string& rel) {
    Bytes b = read(rel);
    std::vector<Vec3> out;
    if (b.size() < 4) throw std::runtime_error(rel + " is cut short");
    float count;
    std::memcpy(&count, b.data(), 4);
    if (!(count >= -1.0f && count < 100000.0f)) throw std::runtime_error(rel + ": bad record count");
    if (4 + static_cast<size_t>(count + 1) * 125 > b.size()) throw std::runtime_error(rel + " holds fewer records than it announces");
    for (int k = 0; k <= static_cast<int>(count); ++k) {
      float p[3];
      std::memcpy(p, &b[4 + k * 125 + 62], 12);
      out.push_back({p[0], p[1], p[2]});
    }
    return out;
  }

  bool fits(const std::string& t, float size, float width) const { return label_.measure(t, size) <= width; }

  void text(Image& img, const std::string& s, float x, float y, float size, Color c, bool bold = false, Align a = Align::Left) {
    TextStyle st;
    st.size = size;
    st.top = st.bottom = c;
    st.shadow = {0, 0, 0, 0.8f};
    st.shadowDx = st.shadowDy = 1;
    st.shadowSoft = 1;
    (bold ? title_ : label_).draw(img, s, x, y, st, a);
  }

 private:
  void walk(const aiScene* scene, const aiNode* node, aiMatrix4x4 parent, std::vector<Part>& parts) {
    aiMatrix4x4 m = parent * node->mTransformation;
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
      const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
      Part part;
      const aiMaterial* mat = scene->mMaterials[mesh->mMaterialIndex];
      aiString tex;
      if (mat->GetTexture(aiTextureType_DIFFUSE, 0, &tex) == AI_SUCCESS) part.texture = &picture(std::string("Maps/") + tex.C_Str());
      aiColor4D d(1, 1, 1, 1), e(0, 0, 0, 1);
      mat->Get(AI_MATKEY_COLOR_DIFFUSE, d);
      mat->Get(AI_MATKEY_COLOR_EMISSIVE, e);
      part.tint = {d.r, d.g, d.b, 1};
      part.emissive = {e.r, e.g, e.b, 1};
      for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices != 3) continue;
        for (unsigned k = 0; k < 3; ++k) {
          unsigned idx = face.mIndices[k];
          aiVector3D p = m * mesh->mVertices[idx];
          Vertex v{{p.x, p.y, p.z}, {0, 1, 0}, 0, 0};
          if (mesh->HasTextureCoords(0)) {
            v.u = mesh->mTextureCoords[0][idx].x;
            v.v = 1.0f - mesh->mTextureCoords[0][idx].y;  // Assimp turns v upside down
          }
          part.tris.push_back(v);
        }
      }
      parts.push_back(std::move(part));
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c) walk(scene, node->mChildren[c], m, parts);
  }

  fs::path media_;
  Font label_, title_;
  std::map<std::string, Image> pictures_;
};

void drawParts(Raster& r, const std::vector<Part>& parts, Vec3 offset = {0, 0, 0}) {
  for (const Part& p : parts) {
    std::vector<Vertex> moved = p.tris;
    for (Vertex& v : moved) v.p = v.p + offset;
    r.draw(moved, p.texture, p.tint, p.emissive);
  }
}

Image checker(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = ((x / 8 + y / 8) % 2) ? rgb(70, 70, 78) : rgb(100, 100, 110);
  return img;
}

// The arena as the game's camera sees it: from y = 16 straight down, 50 degrees
// vertical field of view, 4:3 picture, +z up the screen; the two players on
// their start cells.
Image arenaView(Sheet& s, int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d", level);
  Raster r(544, 408, rgb(0, 0, 0));
  Camera cam;
  cam.eye = {0, 16, 0};
  cam.target = {0, 0, 0};
  cam.up = {0, 0, 1};
  cam.fovY = 50.0f * 3.14159265f / 180;
  r.setCamera(cam);
  drawParts(r, s.xFile("FileX/Plane.x"));
  drawParts(r, s.xFile(std::string("FileX/") + name + ".x"));
  std::vector<Part> crate = s.xFile("models/00krabica.X");
  for (Vec3 p : s.sceneCrates(std::string("Scena/") + name + ".scena")) drawParts(r, crate, p);
  struct Player {
    Vec3 at;
    float yaw;
    const char* skin;
    Color ring;
  };
  const Player players[] = {{{7, 0, 5}, 3.14159265f, "zorvan4.bmp", rgb(255, 60, 50)}, {{-7, 0, -5}, 0, "zorvan.bmp", rgb(70, 140, 255)}};
  Image& img = r.image();
  for (const Player& p : players) {
    float x, y;
    r.project(p.at, x, y);
    glowShape(img, ring(x, y, 13, 3), p.ring, 6, 0.8f);
    fillShape(img, ring(x, y, 13, 3), p.ring);
  }
  for (const Player& p : players) {
    std::string frame;
    std::vector<Vertex> tris = s.md2Frame("MD2/Bomber01.md2", 0, frame);
    float c = std::cos(p.yaw), sn = std::sin(p.yaw);
    for (Vertex& v : tris) {
      Vec3 q = v.p * 0.027f;
      v.p = Vec3{q.x * c + q.z * sn, q.y, -q.x * sn + q.z * c} + p.at + Vec3{0, 0.475f, 0};
    }
    r.draw(tris, &s.picture("Maps/" + std::string(p.skin)), {1, 1, 1, 1});
  }
  return img;
}

Image characterView(Sheet& s, const std::string& skin, int frame, std::string& frameName) {
  Raster r(220, 260, rgb(24, 26, 38));
  Camera cam;
  cam.eye = {46, 24, 40};
  cam.target = {0, 0, 0};
  cam.fovY = 0.75f;
  r.setCamera(cam);
  std::vector<Vertex> tris = s.md2Frame("MD2/Bomber01.md2", frame, frameName);
  // A floor disc under the feet, at the height the game draws it.
  r.draw(tris, &s.picture("Maps/" + skin), {1, 1, 1, 1});
  Image& img = r.image();
  return img;
}

Image modelView(Sheet& s, const std::string& file) {
  Raster r(150, 150, rgb(24, 26, 38));
  Camera cam;
  cam.eye = {-1.4f, 2.2f, -1.8f};
  cam.target = {0, 0.3f, 0};
  cam.fovY = 0.6f;
  r.setCamera(cam);
  drawParts(r, s.xFile("models/" + file));
  return r.image();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MEDIA_FOLDER OUT.png\n", argv[0]);
    return 2;
  }
  try {
    Sheet s(argv[1]);
    const int W = 1700;
    Image sheet(W, 3600, rgb(12, 13, 20));
    int y = 10;
    auto heading = [&](const std::string& t) {
      s.text(sheet, t, 16, y + 26, 24, rgb(255, 200, 90), true);
      y += 40;
    };

    heading("Screens (Maps/plocha)");
    const char* screens[] = {"Nahravam.bmp", "UVOD.bmp", "O autoroch.bmp", "koniec hry.bmp", "vyhralc.bmp", "vyhralm.bmp"};
    int x = 16;
    for (const char* name : screens) {
      const Image& img = s.picture(std::string("Maps/plocha/") + name);
      sheet.draw(img.resized(400, 300), x, y);
      s.text(sheet, name, x, y + 318, 14, rgb(220, 220, 230));
      x += 416;
      if (x + 400 > W) {
        x = 16;
        y += 330;
      }
    }
    {
      const Image& banner = s.picture("Maps/plocha/zmenanastavenia.BMP");
      sheet.draw(banner, x, y);
      s.text(sheet, "zmenanastavenia.BMP (269 x 40)", x, y + 58, 14, rgb(220, 220, 230));
      // The banner laid over the title as the menu shows it in duel mode.
      Image menu = s.picture("Maps/plocha/UVOD.bmp");
      menu.draw(banner, 0, 286);
      sheet.draw(menu.resized(400, 300), x + 290, y);
      s.text(sheet, "UVOD.bmp in duel mode", x + 290, y + 318, 14, rgb(220, 220, 230));
      sheet.draw(s.picture("Maps/plocha/Paleta.bmp").resized(240, 180), x, y + 80);
      s.text(sheet, "Paleta.bmp", x, y + 278, 14, rgb(220, 220, 230));
      y += 340;
    }

    heading("Arenas through the game's camera (crates from the scene files; players on their start cells)");
    x = 16;
    for (int level = 1; level <= 3; ++level) {
      sheet.draw(arenaView(s, level), x, y);
      char label[32];
      std::snprintf(label, sizeof label, "FileX/level%02d.x", level);
      s.text(sheet, label, x, y + 428, 14, rgb(220, 220, 230));
      x += 556;
    }
    y += 460;

    heading("Character MD2/Bomber01.md2 in both skins, and the models");
    x = 16;
    for (const char* skin : {"zorvan4.bmp", "zorvan.bmp"})
      for (int frame : {0, 10}) {
        std::string frameName;
        sheet.draw(characterView(s, skin, frame, frameName), x, y);
        s.text(sheet, std::string(skin) + " / " + frameName, x, y + 280, 14, rgb(220, 220, 230));
        x += 232;
      }
    y += 300;
    x = 16;
    for (const char* model : {"00krabica.X", "00bomba.X", "00bonusA.X", "00bonusB.X", "00bonusC.X", "00bonusD.X", "00bonusE.X"}) {
      sheet.draw(modelView(s, model), x, y);
      s.text(sheet, model, x, y + 168, 14, rgb(220, 220, 230));
      x += 166;
    }
    y += 190;

    heading("Textures (Maps, Maps/inventar)");
    x = 16;
    std::vector<std::string> textures;
    for (const auto& e : fs::directory_iterator(fs::path(argv[1]) / "Maps"))
      if (e.is_regular_file()) {
        std::u8string n = e.path().filename().u8string();
        textures.push_back("Maps/" + std::string(n.begin(), n.end()));
      }
    textures.push_back("Maps/inventar/zvitoklogo.bmp");
    std::sort(textures.begin(), textures.end());
    for (const std::string& t : textures) {
      const Image& img = s.picture(t);
      Image tile = checker(128, 128);
      tile.draw(img.width() <= 64 ? img.resized(img.width() * (128 / img.width()), img.height() * (128 / img.width())) : img.resized(128, 128), 0, 0);
      sheet.draw(tile, x, y);
      std::string label = t.substr(t.rfind('/') + 1);
      s.text(sheet, label, x, y + 146, s.fits(label, 13, 132) ? 13 : 11, rgb(220, 220, 230));
      char size[32];
      std::snprintf(size, sizeof size, "%d x %d", img.width(), img.height());
      s.text(sheet, size, x, y + 163, 12, rgb(150, 150, 170));
      x += 140;
      if (x + 128 > W) {
        x = 16;
        y += 180;
      }
    }
    y += 190;
    Image out(W, y);
    out.draw(sheet, 0, 0);
    Bytes png = encodePng(out);
    std::ofstream f(argv[2], std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!f) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "blix_media_preview: %s\n", e.what());
    return 1;
  }
  return 0;
}
