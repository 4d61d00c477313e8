"""Pictures compiled into the installer: banners and skin bitmaps."""
