// A button.
