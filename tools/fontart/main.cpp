// fontart RECIPES FONTDIR OUTDIR
// Renders every glyph of the character table in every font of the recipes
// into OUTDIR/png and writes OUTDIR/packlist.txt and OUTDIR/art.txt for
// imgpack and pdbtool (as cardart does).
#include <cstdio>
#include <filesystem>
#include <string>

#include "art_plan.h"
#include "font_recipe.h"
#include "glyph_renderer.h"
#include "tool_file.h"

namespace {

// Prints the message with the tool's prefix and gives exit status 1.
int fail(const std::string& message) {
  std::fprintf(stderr, "fontart: %s\n", message.c_str());
  return 1;
}

// Draws every character of the shared table in one font and adds each glyph to set setId as blob
// firstBlob plus the character's table position. It stops at the first missing glyph or plan
// refusal, with the reason left in error.
bool drawFont(const FontRecipes& recipes, const FontRecipe& font, const std::string& fontDir, ArtPlan& plan,
              std::string& error) {
  // A font file that exists as given is used as is; otherwise it is looked for under FONTDIR.
  const std::string path = std::filesystem::exists(font.file) ? font.file : fontDir + "/" + font.file;
  GlyphRenderer renderer;
  if (!renderer.open(path, font, error)) return false;
  for (size_t i = 0; i < recipes.table.size(); ++i) {
    std::unique_ptr<Canvas> glyph = renderer.render(recipes.table[i]);
    if (!glyph) {
      error = font.file + " has no glyph for character " + std::to_string(static_cast<unsigned>(recipes.table[i]));
      return false;
    }
    if (!plan.add(font.setId, font.firstBlob + static_cast<int>(i), *glyph)) {
      error = plan.error();
      return false;
    }
  }
  return true;
}

}  // namespace

// Exit status is 2 for a wrong argument count and 1 for any failure. The png and sets folders are
// made before the plan is created, and fonts are drawn in recipe order until the first failure.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fontart RECIPES FONTDIR OUTDIR\n");
    return 2;
  }
  std::string text;
  FontRecipes recipes;
  std::string error;
  if (!tools::readWholeFile(argv[1], text, error)) return fail(error);
  if (!parseFontRecipes(text, recipes, error)) return fail(std::string(argv[1]) + ": " + error);
  const std::string out = argv[3];
  std::filesystem::create_directories(out + "/png");
  std::filesystem::create_directories(out + "/sets");
  ArtPlan plan(out);
  for (const FontRecipe& font : recipes.fonts) {
    if (!drawFont(recipes, font, argv[2], plan, error)) return fail(error);
  }
  // The plan is finished only after every font is drawn, and a false result from it is reported as
  // the pack list not being written.
  return plan.finish("PellwynFonts") ? 0 : fail("cannot write the pack list");
}
