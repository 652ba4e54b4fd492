#pragma once
// What the settings keep for a frame outside the project (its distribution
// card widths) lives as long as a saved project may still hold the frame:
// a frame removed (deleted, or undone after a duplicate) and not back by
// the next successful save loses it then. An unsaved deletion keeps it, so
// reopening the last saved project finds its widths.

namespace vorn {

class Document;

// Follows the document's item changes and saves for the document's life.
void forgetSettingsOfRemovedFramesOnSave(Document& document);

} // namespace vorn
