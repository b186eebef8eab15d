#pragma once
// The font of the PDF pages: DejaVu Sans Mono, a monospace font that holds
// every CP437 glyph (box lines, blocks, accented letters, the symbols). It
// is found through fontconfig, or at the path the distribution installs it
// to, and loaded once for all the documents made with it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace lr::pdf {

inline constexpr const char* kFontFamily = "DejaVu Sans Mono";
inline constexpr const char* kFontPackage = "fonts-dejavu-core";
inline constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Where the font is looked for: fontconfig's match for the family (taken
// only when it is that family), then each path in turn.
struct FontSearch {
  bool fontconfig = true;
  std::vector<std::filesystem::path> paths{kFontPath};
};

// The font's file. Throws PdfError naming the package that holds it when
// it is nowhere.
std::filesystem::path find_font(const FontSearch& search = {});

class Font {
 public:
  // Loads the font file; throws PdfError when it is no font FreeType reads.
  explicit Font(const std::filesystem::path& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The font's design, in ems: the advance of every glyph (the font is
  // monospace), and the height from the lowest descender to the highest
  // ascender (box lines drawn on rows that far apart join up).
  double advance() const;
  double line_height() const;
  double ascent() const;

  struct Face;  // the FreeType face and cairo's font over it
  const Face& face() const { return *face_; }

 private:
  std::unique_ptr<Face> face_;
};

}  // namespace lr::pdf
