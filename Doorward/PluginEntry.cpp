// The plugin library is the module's code linked whole; its entry points come with CDoorward.
