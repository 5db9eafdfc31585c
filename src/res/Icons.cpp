// The icons by resource number. The pictures are PNG files in icons/, drawn by
// scripts/draw_icons.py and turned into the byte arrays of IconPng.h at build time.
#include "IconPng.h"
#include "res/ResourceParts.h"
#include "res/resource.h"

namespace tovisk::res {
namespace {

// The tray's resource numbers do not run in level order within a family; the names say which
// picture serves which number.
constexpr mfc::IconResource kIcons[] = {
    // One picture per number, so the application icon is its 32x32 rendering: the size a window
    // icon is drawn at, and one that scales down cleanly. The 16 and 48 pixel renderings go to the
    // desktop's icon theme instead.
    {IDR_MAINFRAME, png::tovisk_32},           {IDI_SIGNAL_2G_1, png::signal_2g_1},
    {IDI_SIGNAL_2G_2, png::signal_2g_2},       {IDI_SIGNAL_2G_3, png::signal_2g_3},
    {IDI_SIGNAL_2G_4, png::signal_2g_4},       {IDI_SIGNAL_2G_5, png::signal_2g_5},
    {IDI_SIGNAL_WCDMA_1, png::signal_wcdma_1}, {IDI_SIGNAL_HSPA_3, png::signal_hspa_3},
    {IDI_SIGNAL_HSPA_4, png::signal_hspa_4},   {IDI_SIGNAL_HSPA_5, png::signal_hspa_5},
    {IDI_SIGNAL_WCDMA_2, png::signal_wcdma_2}, {IDI_SIGNAL_WCDMA_3, png::signal_wcdma_3},
    {IDI_SIGNAL_WCDMA_4, png::signal_wcdma_4}, {IDI_SIGNAL_WCDMA_5, png::signal_wcdma_5},
    {IDI_SIGNAL_HSPA_1, png::signal_hspa_1},   {IDI_SIGNAL_HSPA_2, png::signal_hspa_2},
    {IDI_NO_NETWORK, png::no_network},
};

}  // namespace

std::span<const mfc::IconResource> Icons() {
    return kIcons;
}

}  // namespace tovisk::res
