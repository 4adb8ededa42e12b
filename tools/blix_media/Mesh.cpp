/*
 * Builds triangle meshes from quads, triangles and boxes and writes them as a text .x file. Mesh
 * keeps three parallel lists: vertices, faces of three vertex indices, and faceMaterial with one
 * material index per face. Each added quad or triangle gets its own vertices carrying a normal and
 * texture coordinates. Because of this, writeMesh can list normals and coordinates one per vertex
 * and reuse the face list for the normals. writeXFile writes the template declarations first and
 * then one translated Frame per XFrame.
 */
#include "Mesh.h"

#include <cmath>
#include <cstdio>

namespace blixmedia {

Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 normalize(Vec3 a) {
  float l = std::sqrt(dot(a, a));
  // A zero-length vector gives straight up instead of dividing by zero.
  return l > 0 ? a * (1.0f / l) : Vec3{0, 1, 0};
}

void Mesh::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, UvRect uv, uint32_t material) {
  // The flat normal comes from the first three corners and follows the a, b, c winding.
  Vec3 n = normalize(cross(b - a, c - a));
  auto base = static_cast<uint32_t>(vertices.size());
  // Corners take the uv rectangle in order: a (u0, v0), b (u1, v0), c (u1, v1), d (u0, v1).
  vertices.push_back({a, n, uv.u0, uv.v0});
  vertices.push_back({b, n, uv.u1, uv.v0});
  vertices.push_back({c, n, uv.u1, uv.v1});
  vertices.push_back({d, n, uv.u0, uv.v1});
  // Splits the quad along the a-c diagonal into (a, b, c) and (a, c, d), both with the same
  // winding.
  faces.push_back({base, base + 1, base + 2});
  faces.push_back({base, base + 2, base + 3});
  faceMaterial.push_back(material);
  faceMaterial.push_back(material);
}

// Vertices are used as given, with their own normals and coordinates.
void Mesh::addTriangle(Vertex a, Vertex b, Vertex c, uint32_t material) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  faces.push_back({base, base + 1, base + 2});
  faceMaterial.push_back(material);
}

// Each face is a separate quad with four vertices of its own. The unit box with a top and no
// bottom gives 5 quads, 20 vertices and 10 faces. Corner orders make every normal point outward;
// for the -z side, cross((1,0,0), (1,-1,0)) is (0,0,-1).
void Mesh::addBox(Vec3 lo, Vec3 hi, UvRect side, UvRect top, uint32_t m, bool bottom, bool withTop) {
  float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  // Top: the arena camera has +z up the screen, so the picture's top edge goes to +z.
  if (withTop) addQuad({x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, top, m);
  // Sides, each upright: first two corners at the top edge.
  addQuad({x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}, side, m);  // -z
  addQuad({x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {x1, y0, z0}, side, m);  // +x
  addQuad({x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1}, side, m);  // +z
  addQuad({x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, side, m);  // -x
  // The bottom reuses the top's uv rectangle.
  if (bottom) addQuad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, top, m);
}

// An empty mesh leaves lo at 1e30 and hi at -1e30, so lo > hi on every axis.
void Mesh::boundingBox(Vec3& lo, Vec3& hi) const {
  lo = {1e30f, 1e30f, 1e30f};
  hi = {-1e30f, -1e30f, -1e30f};
  for (const Vertex& v : vertices) {
    lo = {std::fmin(lo.x, v.p.x), std::fmin(lo.y, v.p.y), std::fmin(lo.z, v.p.z)};
    hi = {std::fmax(hi.x, v.p.x), std::fmax(hi.y, v.p.y), std::fmax(hi.z, v.p.z)};
  }
}

namespace {

// Declarations of the standard templates the files use, so that readers
// without built-in templates can walk them too.
const char* kTemplates = R"(template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}

template Coords2d {
 <F6F23F44-7686-11cf-8F52-0040333594A3>
 FLOAT u;
 FLOAT v;
}

template Matrix4x4 {
 <F6F23F45-7686-11cf-8F52-0040333594A3>
 array FLOAT matrix[16];
}

template ColorRGBA {
 <35FF44E0-6C7C-11cf-8F52-0040333594A3>
 FLOAT red;
 FLOAT green;
 FLOAT blue;
 FLOAT alpha;
}

template ColorRGB {
 <D3E16E81-7835-11cf-8F52-0040333594A3>
 FLOAT red;
 FLOAT green;
 FLOAT blue;
}

template TextureFilename {
 <A42790E1-7810-11cf-8F52-0040333594A3>
 STRING filename;
}

template Material {
 <3D82AB4D-62DA-11cf-AB39-0020AF71E433>
 ColorRGBA faceColor;
 FLOAT power;
 ColorRGB specularColor;
 ColorRGB emissiveColor;
 [...]
}

template MeshFace {
 <3D82AB5F-62DA-11cf-AB39-0020AF71E433>
 DWORD nFaceVertexIndices;
 array DWORD faceVertexIndices[nFaceVertexIndices];
}

template MeshTextureCoords {
 <F6F23F40-7686-11cf-8F52-0040333594A3>
 DWORD nTextureCoords;
 array Coords2d textureCoords[nTextureCoords];
}

template MeshMaterialList {
 <F6F23F42-7686-11cf-8F52-0040333594A3>
 DWORD nMaterials;
 DWORD nFaceIndexes;
 array DWORD faceIndexes[nFaceIndexes];
 [Material <3D82AB4D-62DA-11cf-AB39-0020AF71E433>]
}

template MeshNormals {
 <F6F23F43-7686-11cf-8F52-0040333594A3>
 DWORD nNormals;
 array Vector normals[nNormals];
 DWORD nFaceNormals;
 array MeshFace faceNormals[nFaceNormals];
}

template Mesh {
 <3D82AB44-62DA-11cf-AB39-0020AF71E433>
 DWORD nVertices;
 array Vector vertices[nVertices];
 DWORD nFaces;
 array MeshFace faces[nFaces];
 [...]
}

template FrameTransformMatrix {
 <F6F23F41-7686-11cf-8F52-0040333594A3>
 Matrix4x4 frameMatrix;
}

template Frame {
 <3D82AB46-62DA-11cf-AB39-0020AF71E433>
 [...]
}

)";

// Uses six fixed decimals. Magnitudes below 0.0000005, such as -0.0000003, are forced to 0 and
// print as 0.000000.
std::string num(float v) {
  char buf[32];
  if (std::fabs(v) < 0.0000005f) v = 0.0f;  // no "-0.000000"
  std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(v));
  return buf;
}

// Writes one Mesh block indented by ind: positions and faces, then MeshNormals, MeshTextureCoords
// and MeshMaterialList as nested blocks. Every list separates entries with ',' and closes the last
// one with ';'.
void writeMesh(std::string& s, const Mesh& m, const std::string& ind) {
  s += ind + "Mesh " + m.name + " {\n";
  s += ind + " " + std::to_string(m.vertices.size()) + ";\n";
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const Vec3& p = m.vertices[i].p;
    // Each vector ends with ';' followed by the list separator, as in 1.000000;0.000000;2.000000;,
    // for all but the last entry.
    s += ind + " " + num(p.x) + ";" + num(p.y) + ";" + num(p.z) + ";" + (i + 1 < m.vertices.size() ? "," : ";") + "\n";
  }
  // Shared by the mesh and MeshNormals, because normal i belongs to vertex i and the same indices
  // address both.
  auto faceList = [&](const std::string& in) {
    s += in + std::to_string(m.faces.size()) + ";\n";
    for (size_t i = 0; i < m.faces.size(); ++i) {
      const auto& f = m.faces[i];
      s += in + "3;" + std::to_string(f[0]) + "," + std::to_string(f[1]) + "," + std::to_string(f[2]) + ";" +
           (i + 1 < m.faces.size() ? "," : ";") + "\n";
    }
  };
  faceList(ind + " ");
  s += "\n" + ind + " MeshNormals {\n";
  s += ind + "  " + std::to_string(m.vertices.size()) + ";\n";
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const Vec3& n = m.vertices[i].n;
    s += ind + "  " + num(n.x) + ";" + num(n.y) + ";" + num(n.z) + ";" + (i + 1 < m.vertices.size() ? "," : ";") + "\n";
  }
  faceList(ind + "  ");
  s += ind + " }\n\n";
  s += ind + " MeshTextureCoords {\n";
  s += ind + "  " + std::to_string(m.vertices.size()) + ";\n";
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    s += ind + "  " + num(m.vertices[i].u) + ";" + num(m.vertices[i].v) + ";" + (i + 1 < m.vertices.size() ? "," : ";") + "\n";
  }
  s += ind + " }\n\n";
  s += ind + " MeshMaterialList {\n";
  s += ind + "  " + std::to_string(m.materials.size()) + ";\n";
  // One material index per face; addQuad, addTriangle and addBox keep this count equal to
  // faces.size().
  s += ind + "  " + std::to_string(m.faceMaterial.size()) + ";\n";
  for (size_t i = 0; i < m.faceMaterial.size(); ++i)
    s += ind + "  " + std::to_string(m.faceMaterial[i]) + (i + 1 < m.faceMaterial.size() ? "," : ";") + "\n";
  // Materials are written in list order, so a face index k names materials[k].
  for (const Material& mat : m.materials) {
    s += "\n" + ind + "  Material {\n";
    // ';;' closes both the last value and the colour record.
    s += ind + "   " + num(mat.diffuse.r) + ";" + num(mat.diffuse.g) + ";" + num(mat.diffuse.b) + ";" + num(mat.diffuse.a) + ";;\n";
    s += ind + "   " + num(mat.power) + ";\n";
    s += ind + "   " + num(mat.specular.r) + ";" + num(mat.specular.g) + ";" + num(mat.specular.b) + ";;\n";
    s += ind + "   " + num(mat.emissive.r) + ";" + num(mat.emissive.g) + ";" + num(mat.emissive.b) + ";;\n";
    // The texture is optional; without one the material is colour only.
    if (!mat.texture.empty()) {
      s += "\n" + ind + "   TextureFilename {\n";
      s += ind + "    \"" + mat.texture + "\";\n";
      s += ind + "   }\n";
    }
    s += ind + "  }\n";
  }
  s += ind + " }\n";
  s += ind + "}\n";
}

}  // namespace

std::string writeXFile(const std::vector<XFrame>& frames) {
  // The header line names the text variant, and the template declarations come before any data.
  std::string s = "xof 0302txt 0032\n";
  s += kTemplates;
  for (const XFrame& f : frames) {
    s += "Frame " + f.name + " {\n\n";
    s += " FrameTransformMatrix {\n";
    // Identity rotation with the translation in the fourth row, so each frame only moves its mesh.
    s += "  1.000000,0.000000,0.000000,0.000000,\n";
    s += "  0.000000,1.000000,0.000000,0.000000,\n";
    s += "  0.000000,0.000000,1.000000,0.000000,\n";
    // ';;' closes both the matrix array and the Matrix4x4 record.
    s += "  " + num(f.translation.x) + "," + num(f.translation.y) + "," + num(f.translation.z) + ",1.000000;;\n";
    s += " }\n\n";
    // The mesh is nested inside its frame, one space deeper.
    writeMesh(s, f.mesh, " ");
    s += "}\n\n";
  }
  return s;
}

}  // namespace blixmedia
