// Does nothing but return 0, keeping no state.
int OrbriskLibraryAnchor() { return 0; }
