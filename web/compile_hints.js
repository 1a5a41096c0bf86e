//# allFunctionsCalledOnLoad
// The line above asks the browser to compile every function of this script while it parses it,
// off the page's thread: most of them run before the first frame, and compiled one by one
// on first call they cost that frame milliseconds.
