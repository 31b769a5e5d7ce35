tool
