int placeholderForBuild = 0;
