// The programs' desktop icons: a rounded tile with cards on it, drawn in a
// square of any size (anti-aliased, transparent around the tile).
#pragma once

#include <cairo.h>

#include <string_view>

// The designs: Pellwyn's (two fanned cards on a blue tile) and the one of
// Carrowin's builds (a card with a spade on a green tile, as on the device).
enum class DesktopIcon { Pellwyn, Carrowin };

// The design of a name ("pellwyn", "carrowin"); false for another name.
bool desktopIconByName(std::string_view name, DesktopIcon* out);

// Draws the design filling a size x size square of `cr`.
void drawDesktopIcon(cairo_t* cr, DesktopIcon icon, int size);
