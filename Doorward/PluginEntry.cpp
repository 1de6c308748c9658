// The plugin file carries the module facade, CDoorward, whose moc output holds the plugin metadata
// and the instance entry point that the host looks up in this file.
